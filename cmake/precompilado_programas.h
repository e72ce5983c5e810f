// Headers of the test and benchmark programs, compiled once per build (see
// compilacion.cmake): the libraries' common headers and a few more. QtTest and
// the test framework stay out: what they declare depends on macros that the
// Qt modules and the framework a program links define, which differ between
// the programs.
#pragma once

#include "precompilado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

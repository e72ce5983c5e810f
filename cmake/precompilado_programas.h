// Headers of the test and benchmark programs, compiled once per build (see
// compilacion.cmake): the libraries' common headers and the test framework.
// QtTest stays out: what it declares depends on which Qt modules a program
// links, which differs between test programs.
#pragma once

#include "precompilado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

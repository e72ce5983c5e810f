// Unit that builds the libraries' precompiled header (compilacion.cmake).

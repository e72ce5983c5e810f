// Program that builds the test and benchmark programs' precompiled header
// (compilacion.cmake); it is never run.
int main() { return 0; }

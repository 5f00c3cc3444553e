#pragma once

// What every test program does once its Qt application exists.
class TestProgram {
public:
    // Runs the tests the command line selects, each in a runtime of its own and failing
    // on Qt warnings that no capture took; returns the program's exit status.
    static int run(int& argc, char** argv);
};

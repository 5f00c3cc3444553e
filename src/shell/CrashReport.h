#pragma once

// On a fatal signal the program prints which one and the stack it came from,
// then dies of it as it would have (the shell still says "Segmentation fault",
// exit 139), so a crash seen only on another machine can be found from what
// it printed. Frames in the program read "bumblekin(+0x...)"; `addr2line -f
// -C -e build/bumblekin 0x...` names them from the same build.
class CrashReport {
public:
    // Once, first thing in main(). Sanitizer builds keep their own reports.
    static void install();
};

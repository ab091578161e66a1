// The font configuration library keeps caches for the life of the process;
// the leak checker must not count them against the program. Linked into
// every test program: any of them may measure fonts through Qt.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

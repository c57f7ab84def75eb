// Built into every program of the sanitizer flavour. Qt and the system libraries under it are
// not instrumented and keep some allocations until the process ends on purpose (caches made
// once per process); the leak checker is told to leave exactly those alone, so that every leak
// of our own still fails the run.
extern "C" const char* __lsan_default_suppressions()
{
    return
        // fontconfig's configuration and font caches, loaded once by Qt's font database.
        "leak:libfontconfig.so\n";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

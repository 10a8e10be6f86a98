// Sanitizer defaults of the test executables (only linked into the sanitizer build).
//
// The leak checker does not follow dynamic thread-local storage: with GCC 12 it reads a
// stale block that the GL driver leaves there and crashes at exit now and then, which would
// fail a test that passed.

extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

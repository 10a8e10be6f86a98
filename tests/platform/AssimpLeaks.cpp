// Assimp 5.2 leaks a little of its parser state when it throws on a malformed file (the
// broken-file tests do that on purpose); that is the library's, not ours.

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libassimp.so\n";
}

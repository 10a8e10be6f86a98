// Program entry point. Placeholder until the application object lands: it only proves
// that the build links.

int main()
{
    return 0;
}

// A shared library in a folder of its own, for moduleDirectory().
extern "C" int vordelPathsTestModuleFunction()
{
    return 42;
}

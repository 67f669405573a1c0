// Stands for the module of another program of the suite (VBiEmple.vrlx) that a related-program
// link starts the suite's host on.

extern "C" __attribute__((visibility("default"))) int VnmStandInModule()
{
    return 1;
}

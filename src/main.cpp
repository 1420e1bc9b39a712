/*
 * Hands the command line to mMainTramvale::Run and returns its result.
 */
#include "app/mMainTramvale.h"

int main(int argc, char *argv[]) {
    return mMainTramvale::Run(argc, argv);
}

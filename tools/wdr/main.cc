// wdr: lists, checks, decompiles, compares and draws compiled printer drivers (.WDR).
#include "wdr/command.h"

int main(int argc, char** argv) { return wdc::wdr::RunWdr(argc, argv); }

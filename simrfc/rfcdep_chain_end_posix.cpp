// libicuuc.so.50, which the libsapucum.so of the "icu" variant needs; built
// only for that need: no test places it.
extern "C" int SimRfcChainEnd() { return 1; }

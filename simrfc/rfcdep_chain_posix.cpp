// The libsapucum.so of the "icu" variant: what the simulated libsapnwrfc.so
// needs from libsapucum.so, needing in turn libicuuc.so.50, as the SDK's own
// libsapucum.so needs the ICU libraries. The tests put it beside
// libsapnwrfc.so and libicuuc.so.50 nowhere: the library missing is then one
// that a library found needs.
extern "C" int SimRfcChainEnd();

extern "C" int SimRfcDependency() { return SimRfcChainEnd(); }

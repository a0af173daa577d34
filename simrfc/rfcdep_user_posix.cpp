// Built only into the simulated libsapnwrfc.so: the one call that makes the
// library need libsapucum.so, so that the dynamic loader must find that file
// to load it.
extern "C" int SimRfcDependency();

extern "C" int SimRfcUsesDependency() { return SimRfcDependency(); }

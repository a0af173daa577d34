// libsapucum.so: the stand-in for the library of the NetWeaver RFC SDK for
// Linux that libsapnwrfc.so needs (DT_NEEDED), as the SDK's does. The tests
// put it beside the simulated libsapnwrfc.so, elsewhere, or nowhere.
extern "C" int SimRfcDependency() { return 1; }

// A libsapnwrfc.so built for 32-bit x86, without any runtime: the file that
// the 64-bit Linux program must refuse from its header.
extern "C" int RfcGetVersion() { return 32; }

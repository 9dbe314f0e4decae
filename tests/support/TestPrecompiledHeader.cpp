// The tests' shared precompiled header is built with this library, whose
// only source this is; every test reuses it.

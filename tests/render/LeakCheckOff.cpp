// The software GL driver frees some start-up allocations only when it is unloaded, after
// which the leak checker cannot read their stacks; leak checking is off for this program
// (address and undefined-behaviour checks stay on).
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

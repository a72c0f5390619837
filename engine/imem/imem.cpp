// The heap module; see imem.h.

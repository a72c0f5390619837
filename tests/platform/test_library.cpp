// SPDX-License-Identifier: GPL-3.0-or-later
// A library for the LoadLibrary tests: two entries and a load counter that
// shows whether the loader really unloaded it.
extern "C" {

__attribute__((visibility("default"))) int GreeterAnswer() {
    return 42;
}

__attribute__((visibility("default"))) int GreeterAdd(int a, int b) {
    return a + b;
}

static int state = 0;

__attribute__((visibility("default"))) int GreeterBump() {
    return ++state;
}
}

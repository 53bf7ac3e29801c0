// rurovi: winding data for air-core coils.
#include "coils/program.h"

int main() { return RunProgram(); }

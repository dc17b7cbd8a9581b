// orvik-lumeno: the Lumeno desktop shell.
#include "startup.h"

int main(int argc, char** argv) { orvik::shell::run_shell(argc, argv); }

/* The floor of the start-up benchmarks: a tiny program that execs itself COUNT times.
   bench-floor COUNT */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
int main(int argc, char** argv) {
  int n = argc > 1 ? atoi(argv[1]) : 0;
  if (n > 0) {
    char next[16];
    snprintf(next, sizeof next, "%d", n - 1);
    execl(argv[0], argv[0], next, (char*)0);
    return 1;
  }
  return 0;
}

/* Runs a command and writes the most memory that it held, in KiB from wait4's ru_maxrss, to
 * the file named first. Written in C and kept small: a child starts as a copy of its parent,
 * so a launcher with a large heap of its own (a test runner, an interpreter) would count in
 * the child's figure. The command ends with the launcher; SIGTERM and SIGINT are passed on,
 * and the launcher ends as the command did. */
#define _GNU_SOURCE
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

static volatile pid_t child = 0;

static void pass_on(int sig) {
  if (child > 0) kill(child, sig);
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s REPORT COMMAND [ARG...]\n", argv[0]);
    return 2;
  }
  signal(SIGTERM, pass_on);
  signal(SIGINT, pass_on);
  const pid_t launcher = getpid();
  child = fork();
  if (child < 0) return 127;
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != launcher) _exit(127); /* the launcher ended before the line above */
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  while (wait4(child, &status, 0, &usage) < 0)
    if (errno != EINTR) return 127;
  FILE* report = fopen(argv[1], "w");
  if (report) {
    fprintf(report, "%ld\n", usage.ru_maxrss);
    fclose(report);
  }
  if (WIFSIGNALED(status)) {
    signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}

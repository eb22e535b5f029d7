// Stands in for `r5ctl autoswitch` when the autostart test starts and stops "the switcher":
// waits until a signal ends it.
#include <unistd.h>

int main()
{
    for (;;)
        pause();
}

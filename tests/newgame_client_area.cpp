// Hoopforge: the layout table's client area, for the window's checks written in shell
// Prints the window's client area as the layout table has it, in pixels at 96
// dots per inch: "LEFT TOP WIDTH HEIGHT", for the checks written in shell.
#include <cstdio>

#include "layout/newgame_layout.h"

int main()
{
    const hoopforge::layout::rect at = hoopforge::layout::pixels(hoopforge::layout::newgame.client);
    std::printf("%d %d %d %d\n", at.left, at.top, at.width, at.height);
}

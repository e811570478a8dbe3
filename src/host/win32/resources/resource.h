#pragma once

// The program's icon group; the window class and the shell both use it.
#define IDI_APP_ICON 101

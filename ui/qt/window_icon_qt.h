// The window's icon, the same drawing as the Windows program's (ui/make_icon.py).
#pragma once

#include <QIcon>

QIcon window_icon();

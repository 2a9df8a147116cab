#include "Tarvik00.h"

std::string IniFileName;

#include "board/InputController.h"

#include "app/scenario.hpp"

#include "engine/core/Log.h"

int main() {
    engine::Log::Info("[App] start");
    return 0;
}

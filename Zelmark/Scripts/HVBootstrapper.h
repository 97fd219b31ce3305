#pragma once
// The kit's start-up: run once by the app before the first scene loads.
namespace Holvane::Zelmark {

class HVBootstrapper {
public:
    // Creates the kit object from the template "HVManager" unless the kit already exists.
    static void ExecuteHVManager();
};

} // namespace Holvane::Zelmark

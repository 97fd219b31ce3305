#pragma once
// Marks the time the UI spends handling a tap of the player's, so that what may happen only
// on the player's own action (opening a link) can tell it from code running on its own.
// Scopes nest. Main thread only.
namespace engine {

class UserTapScope {
public:
    UserTapScope();
    ~UserTapScope();
    UserTapScope(const UserTapScope&) = delete;
    UserTapScope& operator=(const UserTapScope&) = delete;

    static bool Active();
};

} // namespace engine

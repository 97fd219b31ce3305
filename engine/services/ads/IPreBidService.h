#pragma once
// The pre-bid (header-bidding) service: one bid request ahead of a mediation load, whose
// answer is handed to the mediation service as an opaque object. Answers arrive on the
// frame thread. The desktop stand-in until a service is set; tests swap in a fake.
#include "engine/core/Json.h"

#include <functional>
#include <string>

namespace engine {

class IPreBidService {
public:
    enum class Kind { Video, Banner };

    // The mediation service that receives the bids.
    struct NetworkInfo {
        std::string network;
    };

    struct Request {
        Kind kind = Kind::Video;
        int width = 0;
        int height = 0;
        std::string slotId;
        NetworkInfo networkInfo;
        int id = 0; // given by Load
    };

    using Success = std::function<void(const Json& content)>;
    using Failure = std::function<void(const Json& error)>;

    virtual ~IPreBidService() = default;

    virtual void Initialize(const std::string& appId) = 0;
    virtual void SetUseGeoLocation(bool enabled) = 0;
    // Starts the request and gives it its id; one of the two callbacks answers it later.
    virtual void Load(Request& request, Success onSuccess, Failure onFailure) = 0;
    // A banner request's refresh machinery; its callbacks may still be pending.
    virtual void DestroyFetchManager(const Request& request) = 0;

    static IPreBidService& Current();
    static void SetCurrent(IPreBidService* service);
};

} // namespace engine

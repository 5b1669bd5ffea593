/*
 * Plays a bidder that answers from the ad network's worker. The request methods only build a label
 * and hand over to Answer, which counts and records the request, then posts a task that draws
 * success or failure and passes the result to Deliver. Draws and callback threads are therefore
 * governed by the network's seed and hooks.
 */
#include "platform/desktop/services/HeaderBiddingLocal.h"

#include "platform/desktop/services/LocalAdNetwork.h"

namespace Tidekit::Desktop {

void HeaderBiddingLocal::Initialize(const std::string& appId) { network_.Record("HeaderBidding.Initialize", appId); }

void HeaderBiddingLocal::Answer(const std::string& what, const std::string& slotId, OnResponse onSuccess,
                                OnError onFailure) {
  ++requests_;
  network_.Record(what, slotId);
  // The task uses this object and network_, so both must outlive it.
  network_.Post(0.3, [this, slotId, onSuccess, onFailure] {
    // Draw gives at least 0 and less than 1: an errorRate_ of 0 fails no request, 1 fails every
    // one.
    if (network_.Draw() < errorRate_) {
      if (onFailure) network_.Deliver([onFailure] { onFailure("BID_TIMEOUT"); });
    } else if (onSuccess) {
      network_.Deliver([onSuccess, slotId] { onSuccess("bid:" + slotId); });
    }
  });
}

void HeaderBiddingLocal::RequestBanner(int width, int height, const std::string& slotId, OnResponse s, OnError f) {
  Answer("HeaderBidding.Banner " + std::to_string(width) + "x" + std::to_string(height), slotId, std::move(s),
         std::move(f));
}
void HeaderBiddingLocal::RequestInterstitial(const std::string& slotId, OnResponse s, OnError f) {
  Answer("HeaderBidding.Interstitial", slotId, std::move(s), std::move(f));
}
void HeaderBiddingLocal::RequestVideo(int width, int height, const std::string& slotId, OnResponse s, OnError f) {
  Answer("HeaderBidding.Video " + std::to_string(width) + "x" + std::to_string(height), slotId, std::move(s),
         std::move(f));
}

}  // namespace Tidekit::Desktop

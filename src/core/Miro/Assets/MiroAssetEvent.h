#pragma once
// What the image downloader tells its caller about one image.
namespace zuvo {

struct MiroAssetEvent {
    enum class Kind { progress, saved, failed };

    Kind kind = Kind::progress;
    double fraction = 0; // progress only: 0.02 to 1

    static MiroAssetEvent progress(double fraction) { return {Kind::progress, fraction}; }
    static MiroAssetEvent saved() { return {Kind::saved, 0}; }
    static MiroAssetEvent failed() { return {Kind::failed, 0}; }

    bool operator==(const MiroAssetEvent&) const = default;
};

} // namespace zuvo

// Draws a list of images on several threads. The work is cut into bands of
// rows rather than whole images, so one big strip cannot leave a thread idle
// at the end; the thread that shades the last band of an image writes it.
// Where a pixel is shaded never changes its value, so the files are the same
// whatever the number of threads.
#include "tools/artgen/art.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

static const int kBandRows = 16;
static const int kSupersampling = 4;

namespace {

struct Band {
    int image;
    int first, last;
};

struct Drawing {
    const std::string& root;
    const ArtList& list;
    std::vector<Image> images;
    std::unique_ptr<std::atomic<int>[]> bandsLeft;
    std::vector<Band> bands;
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex failMutex;
    std::string failed;

    Drawing(const std::string& r, const ArtList& l) : root(r), list(l) {}
};

}  // namespace

static void Fail(Drawing& d, const std::string& member)
{
    std::lock_guard<std::mutex> lock(d.failMutex);
    if (d.failed.empty())
        d.failed = member;
    d.stop = true;
}

static void Work(Drawing& d)
{
    while (!d.stop) {
        size_t at = d.next++;
        if (at >= d.bands.size())
            return;
        const Band& band = d.bands[at];
        const ArtImage& art = d.list[band.image];
        Image& image = d.images[band.image];
        ShadeRows(image, kSupersampling, art.shader, band.first, band.last);
        if (d.bandsLeft[band.image].fetch_sub(1) != 1)
            continue;
        if (!SaveImage(d.root + "/" + art.member, image, art.channels))
            Fail(d, art.member);
        image = Image();  // written: free its pixels
    }
}

bool DrawImages(const std::string& root, const ArtList& list, int threads, std::string& failed)
{
    Drawing d(root, list);
    d.bandsLeft.reset(new std::atomic<int>[list.size()]);
    for (size_t i = 0; i < list.size(); i++) {
        const ArtImage& art = list[i];
        d.images.push_back(MakeImage(art.width, art.height));
        int count = 0;
        for (int y = 0; y < art.height; y += kBandRows, count++)
            d.bands.push_back(Band{(int)i, y, std::min(y + kBandRows, art.height)});
        d.bandsLeft[i] = count;
    }

    // A thread the system refuses only leaves more work to the others.
    std::vector<std::thread> helpers;
    try {
        for (int t = 1; t < threads; t++)
            helpers.emplace_back(Work, std::ref(d));
    } catch (const std::system_error&) {
    }
    Work(d);
    for (std::thread& helper : helpers)
        helper.join();
    failed = d.failed;
    return failed.empty();
}

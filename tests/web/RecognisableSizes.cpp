// The smallest size at which each picture of a pack is recognised, as `zelvane
// content check` finds it: one line "NAME WIDTH" per picture (0 when never). The
// browser tests run it built for the desktop and built for wasm (under node) and
// ask for the same lines: the two builds must see the same.
//
//   web_recognisable_sizes PACK

#include <iostream>

#include "app/content/ContentPackLoader.h"
#include "app/session/AppSession.h"
#include "platform/vision/RecognisableSize.h"
#include "platform/vision/ReferenceLibrary.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: web_recognisable_sizes PACK\n";
        return 2;
    }
    using namespace Zelvane;
    const auto pack = App::ContentPackLoader().Load(argv[1]);
    const auto references = App::LoadReferencePictures(*pack, [](const std::string&) {});
    for (std::size_t i = 0; i < references->pictures().size(); ++i) {
        const auto size = Platform::Vision::RecognisableSize::Find(references, i);
        std::cout << references->pictures()[i].name << " " << (size ? size->widthPixels : 0) << "\n";
    }
    return 0;
}

#pragma once
// A backend object (buffers, textures) that a data asset owns once it has
// been drawn. Data assets never create one themselves: the GL backend makes
// it lazily, so headless runs keep pure data.
#include <memory>

namespace wk {

class GpuResource {
public:
    virtual ~GpuResource() = default;
};

struct GpuSlot {
    std::unique_ptr<GpuResource> resource;
    unsigned long long uploadedVersion = 0;
};

}  // namespace wk

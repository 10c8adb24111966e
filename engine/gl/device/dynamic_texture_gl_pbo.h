#pragma once

#include <cstdint>
#include <memory>

#include "engine/zbdyntex/i_dynamic_texture.h"

namespace zubo::dyntex {

class IDataProviderPBO;

// A GL texture fed through two pixel-unpack buffers used in turn: the provider writes one while the
// other is uploaded, so a picture reaches the texture two updates after it was written.
class DynamicTextureGLPBO : public IDynamicTextureGL {
public:
    DynamicTextureGLPBO();
    ~DynamicTextureGLPBO() override;

    void Update() override;
    void ReleaseDeviceTexture() override {}
    void SetDataProvider(const std::shared_ptr<IDataProvider>& provider) override;
    void GetGLTexture(unsigned* name, unsigned* target) override;

private:
    struct PictureSize {
        uint32_t width;
        uint32_t height;
        uint32_t dataSize;
    };
    static PictureSize ReadSize(IDataProviderPBO& source);
    static bool HoldsAPicture(IDataProviderPBO& source, const PictureSize& size);
    // Makes the texture's storage and buffers for the size; false (logged) for a format without a GL upload.
    bool Bind(IDataProviderPBO* pbo, const PictureSize& size);
    void CreateObjects();
    void DeleteObjects();

    std::shared_ptr<IDataProvider> bound;
    IDataProviderPBO* provider = nullptr;
    unsigned texture = 0;
    unsigned buffers[2] = {};
    unsigned nextBuffer = 0;
    unsigned format = 0;
    unsigned type = 0;
    int unpackAlignment = 4;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t dataSize = 0;
};

// A new GL dynamic texture, or empty when there is no GL interface or no pixel buffer objects.
std::shared_ptr<DynamicTextureGLPBO> CreateDynamicTextureGLPBO();

// The largest of 8, 4, 2 and 1 that divides the bytes of a row.
int UnpackAlignmentForRow(uint32_t rowBytes);

}  // namespace zubo::dyntex

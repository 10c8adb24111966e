// Textures, the texture cache and images as scripts reach them.
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/font_definition.h"
#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"
#include "engine/pymirel/cc/cc_engine_textures.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

// Null until SetEngineTextureBridge stores a function here. TextureOfEngineTexture reads it afresh
// on each call, so a bridge set late works from the next call on.
EngineTextureBridge g_engineTextures = nullptr;

// Without the UI module nothing can read an engine texture: every object is refused.
PyObject* CreateWithEngineTexture(PyObject*, PyObject* args) {
    // Borrowed from the args tuple, which keeps the object alive for the whole call, so there is
    // no reference to give back on any path.
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(args, "O", &object)) {
        return nullptr;
    }
    // kSampled tells the bridge what the texture is wanted for. A null answer goes straight back
    // to Python as a failed call, and Python expects an exception to be pending then. With no
    // bridge TextureOfEngineTexture sets a TypeError; with one, the bridge has to set the error
    // itself whenever it answers null.
    Texture2D* texture = TextureOfEngineTexture(object, EngineTextureUse::kSampled);
    return texture != nullptr ? ToScript(texture) : nullptr;
}

using mirel2d::Image;
using mirel2d::Rect;
using mirel2d::Size;
using mirel2d::Texture2D;
using mirel2d::TextureCache;
using mirel2d::Vec2;
using python::bind::DeclaredOverload;
using PixelFormat = Texture2D::PixelFormat;

// The size is cut to its low 32 bits, so a script reads it modulo 4 GiB: 4 GiB plus 16 bytes would
// read as 16.
uint32_t TextureMemorySize(Texture2D& texture) { return static_cast<uint32_t>(texture.GetMemSize()); }
// Valid while it holds a device texture.
bool TextureIsValid(Texture2D& texture) { return texture.getHalTexture() != nullptr; }
// The texture keeps one file name: the full path its cache loaded it from.
std::string TextureFullPath(Texture2D& texture) { return texture.getTextureFileName(); }
// Descriptors have no script form: computed and dropped.
void DropFormatDescriptor(Texture2D& texture) { (void)texture.getPixelFormatDescriptor(); }
// Returning void is what keeps the 64-bit number away from scripts; the descriptor is still
// computed, so the cost of the call stays.
void DropAlphaFormatDescriptor(Texture2D& texture) { (void)texture.getSeparateAlphaPixelFormatDescriptor(); }
// Never reached: a descriptor cannot come from a script.
bool InitWithDescriptor(Texture2D&, unsigned long long, int32_t, int32_t) { return false; }
// Unlike the two descriptor wrappers above, this one never calls the texture. The parameter stays
// so that the function still has the shape of a method on a Texture2D and fits TEXTURE_ROW.
void CompressedBlocksShape(Texture2D&) {}
// initWithString has several overloads, so its bare member address would be ambiguous as a
// template argument. A named function with one exact signature settles which overload is meant;
// the other init wrappers below do the same.
bool InitWithText(Texture2D& texture, const std::string& text, mirel2d::FontDefinition definition) {
    return texture.initWithString(text, definition);
}
// Takes all six script arguments, because C++ default arguments do not travel with a function
// pointer. The defaults for the last three are given again in the initWithString row of
// kTextureRows.
bool InitWithFontText(Texture2D& texture, const std::string& text, const std::string& fontName, float fontSize,
                      Size dimensions, int32_t hAlignment, int32_t vAlignment) {
    return texture.initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
}
// Supplies the default for dimensions. A function address is a valid template argument whatever
// kind of class Size is, so the row can name this function and the value is made when it is
// called.
Size NoDimensions() { return Size(); }
// The format alone decides the result. The unused texture is there so that this form takes a self
// like BitsForOwnFormat and both can sit in one dispatcher, which is why the row is registered as
// an instance method although the C++ function is static.
unsigned int BitsForFormat(Texture2D&, PixelFormat format) { return Texture2D::getBitsPerPixelForFormat(format); }
// The form without a format: the texture answers for the pixel format it has itself.
unsigned int BitsForOwnFormat(Texture2D& texture) { return texture.getBitsPerPixelForFormat(); }
// The bool that initWithDummyData returns is not passed on, so a script cannot tell from the
// return value whether the call succeeded.
void InitDummy(Texture2D& texture, int32_t width, int32_t height) { texture.initWithDummyData(width, height); }
// The image pointer is handed on as it arrives, with no null check here. This also holds for
// InitWithImage and AddImageOfImage.
bool InitWithImageFormat(Texture2D& texture, Image* image, PixelFormat format) {
    return texture.initWithImage(image, format);
}
bool InitWithImage(Texture2D& texture, Image* image) { return texture.initWithImage(image); }
void DrawAtPoint(Texture2D& texture, Vec2 point) { texture.drawAtPoint(point); }
void DrawInRect(Texture2D& texture, Rect rect) { texture.drawInRect(rect); }
int32_t AllTextureMemory() { return Texture2D::GetAllTextureMemSize(); }

// Each of these tables pairs the C++ declaration of a method with a short note, which may be
// empty. The part after kTexture_ must be spelled exactly like the method, because the row macros
// below build the table's name from the method's name. They are text for the reader of a row:
// changing a declaration here does not change which function is called.
constexpr DeclaredOverload kTexture_createWithITexture[] = {
    {"static Texture2D* createWithITexture(render::ITexture* texture);", "A UI texture sharing an engine texture."}};
constexpr DeclaredOverload kTexture_GetAllTextureMemSize[] = {
    {"static int GetAllTextureMemSize();", "The memory of all live textures."}};
constexpr DeclaredOverload kTexture_getMaxT[] = {{"float getMaxT() const { return maxT; }", ""}};
constexpr DeclaredOverload kTexture_setMaxT[] = {{"void setMaxT(float value) { maxT = value; }", ""}};
constexpr DeclaredOverload kTexture_getMaxS[] = {{"float getMaxS() const { return maxS; }", ""}};
constexpr DeclaredOverload kTexture_setMaxS[] = {{"void setMaxS(float value) { maxS = value; }", ""}};
constexpr DeclaredOverload kTexture_getStringForFormat[] = {{"const char* getStringForFormat() const;", ""}};
// Where a method has several forms, the entries stand in the same order as the candidates in its
// dispatcher: here the form with a format first, then the one without. Keep both lists in step
// when a form is added.
constexpr DeclaredOverload kTexture_initWithImage[] = {{"bool initWithImage(Image* image, PixelFormat format);", ""},
                                                       {"bool initWithImage(Image* image);", ""}};
constexpr DeclaredOverload kTexture_initWithPixelFormatDescriptor[] = {
    {"bool initWithPixelFormatDescriptor(uint64_t descriptor, int32_t pixelsWide, int32_t pixelsHigh);", ""}};
constexpr DeclaredOverload kTexture_releaseGLTexture[] = {{"void releaseGLTexture();", "Drops the device texture."}};
constexpr DeclaredOverload kTexture_getSeparateAlphaTexture[] = {
    {"Texture2D* getSeparateAlphaTexture() const { return alphaTexture; }", ""}};
constexpr DeclaredOverload kTexture_setSeparateAlphaTexture[] = {
    {"void setSeparateAlphaTexture(Texture2D* texture);", ""}};
constexpr DeclaredOverload kTexture_hasAlphaAtlas[] = {
    {"bool hasAlphaAtlas() const { return alphaTexture != nullptr; }", ""}};
constexpr DeclaredOverload kTexture_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
constexpr DeclaredOverload kTexture_hasPremultipliedAlpha[] = {
    {"bool hasPremultipliedAlpha() const { return premultipliedAlpha; }", ""}};
constexpr DeclaredOverload kTexture_setHasPremultipliedAlpha[] = {
    {"void setHasPremultipliedAlpha(bool value) { premultipliedAlpha = value; }", ""}};
constexpr DeclaredOverload kTexture_getPixelsHigh[] = {{"int32_t getPixelsHigh() const { return pixelsHigh; }", ""}};
constexpr DeclaredOverload kTexture_getPixelsWide[] = {{"int32_t getPixelsWide() const { return pixelsWide; }", ""}};
constexpr DeclaredOverload kTexture_getPixelFormatDescriptor[] = {{"uint64_t getPixelFormatDescriptor() const;", ""}};
constexpr DeclaredOverload kTexture_getSeparateAlphaPixelFormatDescriptor[] = {
    {"uint64_t getSeparateAlphaPixelFormatDescriptor() const;", ""}};
constexpr DeclaredOverload kTexture_getBitsPerPixelForFormat[] = {
    {"static unsigned int getBitsPerPixelForFormat(PixelFormat format);", ""},
    {"unsigned int getBitsPerPixelForFormat() const;", ""}};
// The defaults written in this text, Size(), 1 and 0, are repeated as &NoDimensions, 1, 0 in the
// row that binds InitWithFontText. Nothing ties the two together, so a changed default has to be
// edited in both places.
constexpr DeclaredOverload kTexture_initWithString[] = {
    {"bool initWithString(const std::string& text, const FontDefinition& definition);", ""},
    {"bool initWithString(const std::string& text, const std::string& fontName, float fontSize, const Size& "
     "dimensions = Size(), int32_t hAlignment = 1, int32_t vAlignment = 0);",
     ""}};
constexpr DeclaredOverload kTexture_drawInRect[] = {{"void drawInRect(const Rect& rect) {}", "Draws nothing."}};
constexpr DeclaredOverload kTexture_drawAtPoint[] = {{"void drawAtPoint(const Vec2& point) {}", "Draws nothing."}};
constexpr DeclaredOverload kTexture_getTextureFileName[] = {
    {"const std::string& getTextureFileName() const { return textureFileName; }", ""}};
constexpr DeclaredOverload kTexture_setTextureFileName[] = {
    {"void setTextureFileName(const std::string& name) { textureFileName = name; }", ""}};
constexpr DeclaredOverload kTexture_getFullPath[] = {{"std::string getFullPath() const;", ""}};
constexpr DeclaredOverload kTexture_getContentSize[] = {{"Size getContentSize() const;", ""}};
constexpr DeclaredOverload kTexture_getContentSizeInPixels[] = {
    {"const Size& getContentSizeInPixels() const { return contentSize; }", ""}};
constexpr DeclaredOverload kTexture_isValid[] = {{"bool isValid() const;", "Whether a device texture is held."}};
constexpr DeclaredOverload kTexture_setAliasTexParameters[] = {{"void setAliasTexParameters();", ""}};
constexpr DeclaredOverload kTexture_setAntiAliasTexParameters[] = {{"void setAntiAliasTexParameters();", ""}};
constexpr DeclaredOverload kTexture_generateMipmap[] = {{"void generateMipmap();", ""}};
constexpr DeclaredOverload kTexture_getDescription[] = {{"std::string getDescription() const;", ""}};
constexpr DeclaredOverload kTexture_getPixelFormat[] = {
    {"PixelFormat getPixelFormat() const { return pixelFormat; }", ""}};
constexpr DeclaredOverload kTexture_setGLProgram[] = {{"void setGLProgram(GLProgram* program);", ""}};
constexpr DeclaredOverload kTexture_getGLProgram[] = {{"GLProgram* getGLProgram() const { return glProgram; }", ""}};
constexpr DeclaredOverload kTexture_initWithDummyData[] = {
    {"bool initWithDummyData(int32_t width, int32_t height);", "Placeholder contents of that size."}};
constexpr DeclaredOverload kTexture_hasMipmaps[] = {{"bool hasMipmaps() const { return mipmaps; }", ""}};
constexpr DeclaredOverload kTexture_CompBlksShape[] = {{"const ImageCompBlksShape* CompBlksShape() const;", ""}};
constexpr DeclaredOverload kTexture_setDefaultAlphaPixelFormat[] = {
    {"static void setDefaultAlphaPixelFormat(PixelFormat format);", ""}};
constexpr DeclaredOverload kTexture_getDefaultAlphaPixelFormat[] = {
    {"static PixelFormat getDefaultAlphaPixelFormat();", ""}};

// One name yields three things: the script name, the full name given to the binding template and
// the overload table. TEXTURE_ROW(getMaxT, fn) gives "getMaxT",
// "pymirel_mirel2d_Texture2D_getMaxT" and kTexture_getMaxT; adjacent string literals join into
// one. A row without its table does not compile. The false marks an instance method.
#define TEXTURE_ROW(name, fn) \
    Row { #name, &pymirel_method < "pymirel_mirel2d_Texture2D_" #name, fn>, false, kTexture_##name }
// The same for functions without a self: the flag is true and the full name ends in "_static", as
// in "pymirel_mirel2d_Texture2D_GetAllTextureMemSize_static".
#define TEXTURE_STATIC(name, fn) \
    Row { #name, &pymirel_method < "pymirel_mirel2d_Texture2D_" #name "_static", fn>, true, kTexture_##name }

// Rows are spelled out by hand where the macros do not fit: the three methods with two C++ forms
// go through pymirel_dispatcher, and createWithITexture parses its own arguments. In the
// initWithString row the trailing &NoDimensions, 1, 0 stand for the last three parameters of
// InitWithFontText, so a script may pass just text, font name and size 24 and get an empty Size,
// hAlignment 1 and vAlignment 0.
const Row kTextureRows[] = {
    TEXTURE_STATIC(GetAllTextureMemSize, &AllTextureMemory),
    TEXTURE_ROW(getMaxT, &Texture2D::getMaxT),
    TEXTURE_ROW(getStringForFormat, &Texture2D::getStringForFormat),
    Row{"initWithImage",
        &pymirel_dispatcher<"pymirel_mirel2d_Texture2D_initWithImage",
                            &pymirel_overload<"pymirel_mirel2d_Texture2D_initWithImage", &InitWithImageFormat>,
                            &pymirel_overload<"pymirel_mirel2d_Texture2D_initWithImage", &InitWithImage>>,
        false, kTexture_initWithImage},
    TEXTURE_ROW(getMaxS, &Texture2D::getMaxS),
    TEXTURE_ROW(initWithPixelFormatDescriptor, &InitWithDescriptor),
    TEXTURE_ROW(releaseGLTexture, &Texture2D::releaseGLTexture),
    TEXTURE_ROW(getSeparateAlphaTexture, &Texture2D::getSeparateAlphaTexture),
    TEXTURE_ROW(GetMemSize, &TextureMemorySize),
    TEXTURE_ROW(hasPremultipliedAlpha, &Texture2D::hasPremultipliedAlpha),
    TEXTURE_ROW(getPixelsHigh, &Texture2D::getPixelsHigh),
    TEXTURE_ROW(getPixelFormatDescriptor, &DropFormatDescriptor),
    TEXTURE_ROW(hasAlphaAtlas, &Texture2D::hasAlphaAtlas),
    Row{"getBitsPerPixelForFormat",
        &pymirel_dispatcher<"pymirel_mirel2d_Texture2D_getBitsPerPixelForFormat",
                            &pymirel_overload<"pymirel_mirel2d_Texture2D_getBitsPerPixelForFormat", &BitsForFormat>,
                            &pymirel_overload<"pymirel_mirel2d_Texture2D_getBitsPerPixelForFormat", &BitsForOwnFormat>>,
        false, kTexture_getBitsPerPixelForFormat},
    Row{"initWithString",
        &pymirel_dispatcher<
            "pymirel_mirel2d_Texture2D_initWithString",
            &pymirel_overload<"pymirel_mirel2d_Texture2D_initWithString", &InitWithText>,
            &pymirel_overload<"pymirel_mirel2d_Texture2D_initWithString", &InitWithFontText, &NoDimensions, 1, 0>>,
        false, kTexture_initWithString},
    TEXTURE_ROW(setMaxT, &Texture2D::setMaxT),
    TEXTURE_ROW(drawInRect, &DrawInRect),
    TEXTURE_ROW(getTextureFileName, &Texture2D::getTextureFileName),
    TEXTURE_ROW(getContentSize, &Texture2D::getContentSize),
    TEXTURE_ROW(isValid, &TextureIsValid),
    TEXTURE_ROW(setAliasTexParameters, &Texture2D::setAliasTexParameters),
    TEXTURE_ROW(setTextureFileName, &Texture2D::setTextureFileName),
    TEXTURE_ROW(setAntiAliasTexParameters, &Texture2D::setAntiAliasTexParameters),
    TEXTURE_ROW(generateMipmap, &Texture2D::generateMipmap),
    TEXTURE_ROW(getDescription, &Texture2D::getDescription),
    TEXTURE_ROW(getPixelFormat, &Texture2D::getPixelFormat),
    TEXTURE_ROW(setGLProgram, &Texture2D::setGLProgram),
    TEXTURE_ROW(getContentSizeInPixels, &Texture2D::getContentSizeInPixels),
    TEXTURE_ROW(getPixelsWide, &Texture2D::getPixelsWide),
    TEXTURE_ROW(drawAtPoint, &DrawAtPoint),
    TEXTURE_ROW(getGLProgram, &Texture2D::getGLProgram),
    TEXTURE_ROW(getSeparateAlphaPixelFormatDescriptor, &DropAlphaFormatDescriptor),
    TEXTURE_ROW(initWithDummyData, &InitDummy),
    TEXTURE_ROW(getFullPath, &TextureFullPath),
    TEXTURE_ROW(setSeparateAlphaTexture, &Texture2D::setSeparateAlphaTexture),
    TEXTURE_ROW(hasMipmaps, &Texture2D::hasMipmaps),
    TEXTURE_ROW(setHasPremultipliedAlpha, &Texture2D::setHasPremultipliedAlpha),
    TEXTURE_ROW(setMaxS, &Texture2D::setMaxS),
    TEXTURE_ROW(CompBlksShape, &CompressedBlocksShape),
    TEXTURE_STATIC(setDefaultAlphaPixelFormat, &Texture2D::setDefaultAlphaPixelFormat),
    TEXTURE_STATIC(getDefaultAlphaPixelFormat, &Texture2D::getDefaultAlphaPixelFormat),
    Row{"createWithITexture", &CreateWithEngineTexture, true, kTexture_createWithITexture},
};

#undef TEXTURE_ROW
#undef TEXTURE_STATIC

// mirel2d::TextureCache

// The path form reports a flag that is no bool itself, and the call ends there.
PyObject* AddImageByPath(PyObject* self, PyObject* args, bool* handled) {
    *handled = false;
    // Fetched first but tested for null last. Until the arguments have proved to be a path call,
    // this form reports no error of its own, not even a missing cache.
    TextureCache* cache = NativeOf<TextureCache>(self);
    PyObject* pathObject = nullptr;
    PyObject* flagObject = nullptr;
    // The second argument is optional and flagObject stays null when it is left out. A wrong
    // number of arguments is not an error yet: the call may belong to the other form, so Python's
    // exception is cleared and null goes back with handled still false.
    if (!PyArg_ParseTuple(args, "O|O", &pathObject, &flagObject)) {
        PyErr_Clear();
        return nullptr;
    }
    std::string path;
    // A first argument that is no string also means "not this form". The exception has to be
    // cleared here as well, or it would stay pending while the dispatcher carries on.
    if (!ArgumentRule<const std::string&>::From(pathObject, path)) {
        PyErr_Clear();
        return nullptr;
    }
    *handled = true;
    // From here on the call belongs to the path form, and whatever is returned is final. The
    // starting value doubles as the default for an omitted flag, matching loadFullChain = false in
    // the declared text.
    bool flag = false;
    // A null flagObject skips the conversion, so addImage("a.png") goes on with false. If a flag
    // was passed and the bool rule refuses it, the rule's own exception is replaced by one that
    // names argument 2, counted from 1 without self.
    if (flagObject != nullptr && !ArgumentRule<bool>::From(flagObject, flag)) {
        PyErr_Clear();
        return python::bind::pymirel_conversion_error(2, "bool");
    }
    if (cache == nullptr) {
        return python::bind::pymirel_self_null("pymirel_mirel2d_TextureCache_addImage");
    }
    return ToScript(cache->addImage(path, flag));
}

// Picks the overload that takes an image and a key. It is listed ahead of AddImageByPath in the
// addImage dispatcher.
Texture2D* AddImageOfImage(TextureCache& cache, Image* image, const std::string& key) {
    return cache.addImage(image, key);
}

// The table is the whole byte string: records hold zero bytes (a width of 256, a hash byte 0).
PyObject* SetAsyncImageData(PyObject* self, PyObject* args) {
    // This method has a single form, so the cache can be checked before the arguments are looked
    // at, unlike in AddImageByPath.
    TextureCache* cache = NativeOf<TextureCache>(self);
    if (cache == nullptr) {
        return python::bind::pymirel_self_null("pymirel_mirel2d_TextureCache_setAsyncImageData");
    }
    PyObject* data = nullptr;
    // Python's own message about a wrong number of arguments is left pending and reaches the
    // script unchanged.
    if (!PyArg_ParseTuple(args, "O", &data)) {
        return nullptr;
    }
    char* bytes = nullptr;
    Py_ssize_t length = 0;
    // The type check comes first because PyString_AsStringAndSize would also accept a unicode
    // object and encode it, which is no use for binary records. Asking for the length matters too:
    // without it the call refuses strings that contain zero bytes.
    if (!PyString_Check(data) || PyString_AsStringAndSize(data, &bytes, &length) != 0) {
        PyErr_Clear();
        return python::bind::pymirel_conversion_error(1, "std::string");
    }
    // Built from pointer and length, since the constructor taking just a pointer would stop at the
    // first zero byte. Three 8-byte records arrive as 24 bytes whatever they hold. The copy also
    // means the cache never sees the pointer into the Python object's buffer.
    cache->setAsyncImageData(std::string(bytes, static_cast<size_t>(length)));
    Py_RETURN_NONE;
}

// The record has no script form: looked up and dropped.
void FindAsyncImageData(TextureCache& cache, const std::string& path) { (void)cache.findAsyncImageData(path); }
// The texture and cache change places with the usual phrasing of a notification: the script calls
// the cache and passes the texture. TextureUnUse is the counterpart for the other direction.
void TextureUse(TextureCache& cache, Texture2D* texture) { cache.onTextureUse(texture); }
void TextureUnUse(TextureCache& cache, Texture2D* texture) { cache.onTextureUnUse(texture); }
// Called through a reference, so an override in a class derived from TextureCache is still the one
// that runs; the same goes for UnbindAllImages.
void UnbindImage(TextureCache& cache, const std::string& path) { cache.unbindImageAsync(path); }
void UnbindAllImages(TextureCache& cache) { cache.unbindAllImageAsync(); }

// The cache's tables follow the same naming rule as the texture's, with kCache_ as the prefix that
// CACHE_ROW pastes on.
constexpr DeclaredOverload kCache_removeAllTextures[] = {{"void removeAllTextures();", ""}};
constexpr DeclaredOverload kCache_getDescription[] = {{"std::string getDescription() const;", ""}};
constexpr DeclaredOverload kCache_getCachedTextureInfo[] = {
    {"std::string getCachedTextureInfo() const;", "One line per texture and a total."}};
// The default shown for loadFullChain is not read from this text; AddImageByPath provides it
// through the starting value of its flag.
constexpr DeclaredOverload kCache_addImage[] = {
    {"Texture2D* addImage(Image* image, const std::string& key);", ""},
    {"Texture2D* addImage(const std::string& path, bool loadFullChain = false);", ""}};
constexpr DeclaredOverload kCache_getCachedFreeTextureMemValve[] = {
    {"float getCachedFreeTextureMemValve() const { return cachedFreeTextureMemValve; }", "In megabytes."}};
constexpr DeclaredOverload kCache_setCachedFreeTextureMemValve[] = {
    {"void setCachedFreeTextureMemValve(float megabytes) { cachedFreeTextureMemValve = megabytes; }", ""}};
constexpr DeclaredOverload kCache_setAsyncImageData[] = {
    {"void setAsyncImageData(const std::string& bytes);", "Whole 8-byte records: hash, width, height."}};
constexpr DeclaredOverload kCache_removeTexture[] = {{"void removeTexture(Texture2D* texture);", ""}};
// Width and height are 16-bit unsigned here, so 65535 is the largest side a record added this way
// can describe.
constexpr DeclaredOverload kCache_addAsyncImageData[] = {
    {"void addAsyncImageData(const std::string& path, uint16_t width, uint16_t height);", ""}};
constexpr DeclaredOverload kCache_onTextureUnUse[] = {{"void onTextureUnUse(Texture2D* texture) override;", ""}};
constexpr DeclaredOverload kCache_onTextureUse[] = {{"void onTextureUse(Texture2D* texture) override;", ""}};
constexpr DeclaredOverload kCache_findAsyncImageData[] = {
    {"const AsyncImageSizes::Record* findAsyncImageData(const std::string& fullPath) const;", ""}};
constexpr DeclaredOverload kCache_reloadTexture[] = {{"bool reloadTexture(const std::string& fileName);", ""}};
constexpr DeclaredOverload kCache_removeTextureForKey[] = {{"void removeTextureForKey(const std::string& key);", ""}};
constexpr DeclaredOverload kCache_getTextureForKey[] = {{"Texture2D* getTextureForKey(const std::string& key);", ""}};
constexpr DeclaredOverload kCache_tick[] = {{"void tick(float dt);", ""}};
constexpr DeclaredOverload kCache_waitForQuit[] = {{"void waitForQuit();", "Ends the loader thread."}};
constexpr DeclaredOverload kCache_unbindAllImageAsync[] = {{"virtual void unbindAllImageAsync();", ""}};
constexpr DeclaredOverload kCache_unbindImageAsync[] = {
    {"virtual void unbindImageAsync(const std::string& path);", ""}};
constexpr DeclaredOverload kCache_getTextureForAbsolutePathKey[] = {
    {"Texture2D* getTextureForAbsolutePathKey(const std::string& fullPath) const;", ""}};
constexpr DeclaredOverload kCache_removeUnusedTextures[] = {{"void removeUnusedTextures();", ""}};

// There is no static variant, because the cache rows are all instance methods and carry false.
#define CACHE_ROW(name, fn) \
    Row { #name, &pymirel_method < "pymirel_mirel2d_TextureCache_" #name, fn>, false, kCache_##name }

// Two rows bypass the macro. addImage mixes a generated candidate with AddImageByPath, which is
// passed bare because it already has the candidate signature with the extra handled pointer.
// setAsyncImageData uses a handler with the plain self and args signature, since its argument must
// be taken as raw bytes.
const Row kTextureCacheRows[] = {
    CACHE_ROW(removeAllTextures, &TextureCache::removeAllTextures),
    CACHE_ROW(getDescription, &TextureCache::getDescription),
    CACHE_ROW(getCachedTextureInfo, &TextureCache::getCachedTextureInfo),
    Row{"addImage",
        &pymirel_dispatcher<"pymirel_mirel2d_TextureCache_addImage",
                            &pymirel_overload<"pymirel_mirel2d_TextureCache_addImage", &AddImageOfImage>,
                            &AddImageByPath>,
        false, kCache_addImage},
    CACHE_ROW(getCachedFreeTextureMemValve, &TextureCache::getCachedFreeTextureMemValve),
    Row{"setAsyncImageData", &SetAsyncImageData, false, kCache_setAsyncImageData},
    CACHE_ROW(removeTexture, &TextureCache::removeTexture),
    CACHE_ROW(addAsyncImageData, &TextureCache::addAsyncImageData),
    CACHE_ROW(onTextureUnUse, &TextureUnUse),
    CACHE_ROW(findAsyncImageData, &FindAsyncImageData),
    CACHE_ROW(reloadTexture, &TextureCache::reloadTexture),
    CACHE_ROW(onTextureUse, &TextureUse),
    CACHE_ROW(removeTextureForKey, &TextureCache::removeTextureForKey),
    CACHE_ROW(getTextureForKey, &TextureCache::getTextureForKey),
    CACHE_ROW(tick, &TextureCache::tick),
    CACHE_ROW(waitForQuit, &TextureCache::waitForQuit),
    CACHE_ROW(unbindAllImageAsync, &UnbindAllImages),
    CACHE_ROW(setCachedFreeTextureMemValve, &TextureCache::setCachedFreeTextureMemValve),
    CACHE_ROW(unbindImageAsync, &UnbindImage),
    CACHE_ROW(getTextureForAbsolutePathKey, &TextureCache::getTextureForAbsolutePathKey),
    CACHE_ROW(removeUnusedTextures, &TextureCache::removeUnusedTextures),
};

#undef CACHE_ROW

// mirel2d::Image: a file name through Python's own string conversion, then a bool.
PyObject* SaveImageToPng(PyObject* self, PyObject* args) {
    // As in SetAsyncImageData, a missing native object is reported before the arguments are
    // parsed.
    Image* image = NativeOf<Image>(self);
    if (image == nullptr) {
        return python::bind::pymirel_self_null("pymirel_mirel2d_Image_saveImageToPNG");
    }
    const char* path = nullptr;
    PyObject* rgbObject = nullptr;
    // Both arguments are required. "s" gives a pointer into the Python string, borrowed and valid
    // while args lives, and it refuses None and strings with embedded zero bytes. Those errors
    // come from Python itself and are left as they are.
    if (!PyArg_ParseTuple(args, "sO", &path, &rgbObject)) {
        return nullptr;
    }
    bool rgb = false;
    // The flag is fetched as a plain object and converted by the shared bool rule, so that a
    // refusal is worded like the other binding errors and names argument 2.
    if (!ArgumentRule<bool>::From(rgbObject, rgb)) {
        PyErr_Clear();
        return python::bind::pymirel_conversion_error(2, "bool");
    }
    // A save that fails reaches the script as False, not as an exception.
    return PyBool_FromLong(image->saveImageToPNG(path, rgb) ? 1 : 0);
}

constexpr DeclaredOverload kImage_saveImageToPNG[] = {
    {"bool saveImageToPNG(const std::string& filePath, bool isToRGB);", "Writes nothing: false."}};

const Row kImageRows[] = {
    Row{"saveImageToPNG", &SaveImageToPng, false, kImage_saveImageToPNG},
};

// Joins each type name to its rows. A new row table has no effect until it is listed here, because
// TextureMethods hands out nothing else.
const CcTypeMethods kTextures[] = {
    {"Texture2D", kTextureRows, nullptr},
    {"TextureCache", kTextureCacheRows, nullptr},
    {"Image", kImageRows, nullptr},
};

}  // namespace

// The span is a view and copies nothing. It stays valid after the call because kTextures and the
// row tables it points to have static storage.
std::span<const CcTypeMethods> TextureMethods() { return kTextures; }

// The last call wins: a new bridge replaces the old one outright, and passing null brings back the
// state in which every object is refused.
void SetEngineTextureBridge(EngineTextureBridge bridge) { g_engineTextures = bridge; }

// Defined outside the unnamed namespace so that other source files can link to it;
// CreateWithEngineTexture above is the user in this one. On null the caller should return at once
// and let the pending Python exception through.
mirel2d::Texture2D* TextureOfEngineTexture(PyObject* object, EngineTextureUse use) {
    // The object is not examined in this case, so even a real engine texture gets the TypeError
    // while no bridge is set.
    if (g_engineTextures == nullptr) {
        PyErr_SetString(PyExc_TypeError, "a render.texture is required!");
        return nullptr;
    }
    // The bridge does the type check and the lookup, and its answer is passed on unchanged, null
    // included.
    return g_engineTextures(object, use);
}

}  // namespace zubo::pymirel

#pragma once

#include <string>

namespace mirel2d {

// Small named settings in "UserDefault.xml" in the writable folder. Nothing is kept in memory:
// every read parses the file and every write rewrites it.
class UserDefault {
public:
    // Null when the file is missing and cannot be made.
    static UserDefault* getInstance();
    static void destroyInstance();
    static const std::string& getXMLFilePath();
    static bool isXMLFileExist();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.0f);
    double getDoubleForKey(const char* key, double defaultValue = 0.0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = std::string());

    // A key that is not an XML element name is refused with a log line: stored, it would make the
    // file unreadable.
    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    void flush() {}

private:
    UserDefault() = default;
    // The stored text of the key; false when there is none.
    bool readText(const char* key, std::string& text);
    void store(const char* key, const std::string& text);
};

}  // namespace mirel2d

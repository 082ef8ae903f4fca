#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tonkura::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class CTemporaryFolder {
public:
    CTemporaryFolder();
    ~CTemporaryFolder();
    CTemporaryFolder(const CTemporaryFolder&) = delete;
    CTemporaryFolder& operator=(const CTemporaryFolder&) = delete;

    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] std::string File(const std::string& name) const { return path_ + "/" + name; }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    [[nodiscard]] std::vector<uint8_t> Read(const std::string& name) const;

private:
    std::string path_;
};

}  // namespace tonkura::test

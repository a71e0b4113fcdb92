#pragma once
// The global object of the client-library stand-in. The login dialog and the report go through the
// user-interface port; numbers are written and read with FormatDouble and ParseDouble, so the
// process locale never matters. Made by ClientLibrary::CreateGlobals.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "UserServiceInclude/clienttools/IHXCTGlobals.h"

class HXCTGlobals : public IHXCTGlobals {
public:
    explicit HXCTGlobals(std::string productName) : productName_(std::move(productName)) {}

    std::string ProductName() override { return productName_; }
    bool LoginDialog(const std::shared_ptr<IHXWorkspace>& session, int64_t ownerWindow) override;
    void Report(const std::string& text, const std::string& secondText, const std::string& caption,
                int64_t ownerWindow) override;
    std::string DoubleToText(const Variant& value) override;
    Variant UnformatFromXML(const std::string& text, int32_t kind) override;

private:
    std::string productName_;
};

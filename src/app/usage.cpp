#include "app/usage.h"

namespace kembro {

std::string UsageText() {
  return "Kembro for Opera Ver 2.4\r"
         "\r"
         "Kembro.exe /format=html /method=folder /url=''%U'' /path=''c:\\web'' /text=''%T''\r"
         "Kembro.exe /format=chm /method=quick /url=''%U'' /text=''%T''\r"
         "Kembro.exe /format=mht /method=all\r"
         "Kembro.exe /format=png /text=''%T''";
}

bool IsUsageRequest(const std::string& argument) { return argument == "--help" || argument == "/?"; }

}  // namespace kembro

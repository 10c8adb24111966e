#pragma once

#include <string>

#include "engine/utils/i_xml_doc.h"
#include "tests/engine/material/test_files.h"

namespace zubo::render::material_test {

// Python's ElementTree lists a written statistics document: one line per element, its path and
// its attributes in order, the sizes (attributes ending in "mem_size") rounded to three places.
inline std::string ListStatistics(utils::IXmlDoc& document) {
    TempFolder folder;
    folder.Write("stats.xml", document.ToText());
    const CommandResult listed = RunPython(R"(
import sys, xml.etree.ElementTree as ET
def walk(node, path):
    path = path + '/' + node.tag if path else node.tag
    fields = [k + '=' + ('%.3f' % float(v) if k.endswith('mem_size') else v) for k, v in node.attrib.items()]
    print(' '.join([path] + fields))
    for child in node:
        walk(child, path)
walk(ET.parse(sys.argv[1]).getroot(), '')
)",
                                           folder.File("stats.xml"));
    return listed.status == 0 ? listed.output : "python failed: " + listed.output;
}

}  // namespace zubo::render::material_test

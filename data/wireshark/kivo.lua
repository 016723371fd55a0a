-- Wireshark dissector for the LAN traffic of the Kivo configuration software: the
-- centrals' UDP port 8760 and TCP port 8762, and the IP cameras' UDP port 34569.
--
-- Each datagram or TCP message is shown with its kind and fields, named and written as
-- the program's own LAN monitor names them (kivo.kind, kivo.mac, ...); kivo.summary is the
-- same "kind: field=value, ..." line that the program puts as comment on each packet of
-- its capture files, so a capture taken anywhere reads the same way as one of the
-- program's. Installed for every user in Wireshark's global Lua plugin folder; for one
-- user, copy this file into ~/.local/lib/wireshark/plugins/.

local CENTRAL_PORT = 8760
local CONNECTION_PORT = 8762
local CAMERA_PORT = 34569
-- The program reads at most this many bytes of a central's datagram.
local RECEIVE_BUFFER = 900

local kivo = Proto("kivo", "Kivo centrals and cameras")

-- Fields holding numbers; every other field is text.
local numeric = {
    payload_bytes = true, result = true, code = true, address = true, type = true,
    day = true, month = true, year_low = true, key = true, chunk = true, data_bytes = true,
    config = true, slot = true, line = true, lines = true, table_bytes = true, ret = true,
    bytes = true,
}
local titles = {
    kind = "Kind", summary = "Summary", direction = "Direction", mac = "MAC address",
    name = "Name", version = "Version", part = "Part", payload_bytes = "Payload bytes",
    result = "Result", meaning = "Meaning", code = "Code", address = "Device address",
    type = "Device type", ok = "Succeeded", text = "Text", time = "Time",
    weekday = "Weekday", day = "Day", month = "Month", year_low = "Year (low byte)",
    key = "Key", chunk = "Chunk", data_bytes = "Data bytes", words = "Words",
    config = "Configuration", slot = "Code slot", line = "Line", record = "Record",
    lines = "Lines", table_bytes = "Table bytes", table = "Table", host_ip = "Host address",
    ret = "Ret", json = "JSON", problem = "Problem", bytes = "Bytes",
}
local fields = {}
for name, title in pairs(titles) do
    if name == "ret" then
        fields[name] = ProtoField.int32("kivo." .. name, title)
    elseif numeric[name] then
        fields[name] = ProtoField.uint32("kivo." .. name, title)
    else
        fields[name] = ProtoField.string("kivo." .. name, title)
    end
end
local protofields = {}
for _, field in pairs(fields) do
    protofields[#protofields + 1] = field
end
kivo.fields = protofields

---------------------------------------------------------------------------------------
-- Helpers over Lua strings of bytes (indexes from 1).

local function byte_at(b, i)
    return b:byte(i) or 0
end

local function le16(b, i)
    return byte_at(b, i) + 256 * byte_at(b, i + 1)
end

local function starts(b, ...)
    local prefix = { ... }
    if #b < #prefix then
        return false
    end
    for i, value in ipairs(prefix) do
        if b:byte(i) ~= value then
            return false
        end
    end
    return true
end

-- Every byte as the character of the same code (Latin-1), control characters (0 to 31
-- and 127 to 159) as \xNN, in UTF-8.
local function printable(b)
    local out = {}
    for i = 1, #b do
        local c = b:byte(i)
        if c < 0x20 or (c >= 0x7F and c <= 0x9F) then
            out[#out + 1] = string.format("\\x%02X", c)
        elseif c < 0x80 then
            out[#out + 1] = string.char(c)
        else
            out[#out + 1] = string.char(0xC0 + math.floor(c / 64), 0x80 + c % 64)
        end
    end
    return table.concat(out)
end

-- Removes characters with codes 0 to 32 at both ends.
local function trim_control(b)
    local first, last = 1, #b
    while first <= last and b:byte(first) <= 32 do
        first = first + 1
    end
    while last >= first and b:byte(last) <= 32 do
        last = last - 1
    end
    return b:sub(first, last)
end

local function hex_bytes(b)
    local out = {}
    for i = 1, #b do
        out[#out + 1] = string.format("%02X", b:byte(i))
    end
    return table.concat(out, " ")
end

-- "0x0101A8C0" -> "192.168.1.1"
local function hex_to_ip(hex)
    local digits = hex:gsub("0x", "")
    local parts = {}
    for _, at in ipairs({ 7, 5, 3, 1 }) do
        parts[#parts + 1] = tostring(tonumber(digits:sub(at, at + 1), 16) or 0)
    end
    return table.concat(parts, ".")
end

local function decoding(kind, ...)
    return { kind = kind, fields = { ... } }
end

local function field(name, value)
    return { name = name, value = tostring(value) }
end

local function unknown(b)
    return decoding("unknown", field("bytes", #b))
end

---------------------------------------------------------------------------------------
-- What centrals send on UDP.

-- Whether a text field of a discovery answer, trimmed like the field itself, holds only
-- what a central writes there.
local function plausible(b, latin1_letters, required)
    local text = trim_control(b)
    if required and #text == 0 then
        return false
    end
    for i = 1, #text do
        local c = text:byte(i)
        local ascii = c >= 0x20 and c <= 0x7E
        if not ascii and not (latin1_letters and c >= 0xA0) then
            return false
        end
    end
    return true
end

-- The items of an answer, split at commas and at blanks and control characters (codes 1
-- to 32), double quotes grouping.
local function split_items(t)
    local items, i, n = {}, 1, #t
    local function blank(at)
        local c = t:byte(at)
        return c ~= nil and c >= 1 and c <= 32
    end
    local function skip_blanks()
        while i <= n and blank(i) do
            i = i + 1
        end
    end
    skip_blanks()
    while i <= n do
        local item
        if t:sub(i, i) == '"' then
            i = i + 1
            local parts = {}
            while i <= n do
                local c = t:sub(i, i)
                if c == '"' then
                    if t:sub(i + 1, i + 1) == '"' then
                        parts[#parts + 1] = '"'
                        i = i + 2
                    else
                        i = i + 1
                        break
                    end
                else
                    parts[#parts + 1] = c
                    i = i + 1
                end
            end
            item = table.concat(parts)
        else
            local start = i
            while i <= n and not blank(i) and t:sub(i, i) ~= "," do
                i = i + 1
            end
            item = t:sub(start, i - 1)
        end
        items[#items + 1] = item
        skip_blanks()
        if i <= n and t:sub(i, i) == "," then
            if i == n then
                items[#items + 1] = ""
            end
            i = i + 1
            skip_blanks()
        end
    end
    return items
end

-- The decimal number after "KEY%" in an answer (the last item naming the key), or nil.
local function answer_number(t, key)
    local value = nil
    for _, item in ipairs(split_items(t)) do
        local at = item:find("%", 1, true)
        if at and item:find(key, 1, true) then
            value = trim_control(item:sub(at + 1))
        end
    end
    if value == nil or not value:match("^[+-]?%d+$") then
        return nil
    end
    local number = tonumber(value)
    if number < -2147483648 or number > 2147483647 then
        return nil
    end
    return math.floor(number)
end

local IR_STORE_MEANINGS = {
    [0] = "LAST OK", "OK", "memory full", "acknowledgement lost", "acknowledgement timeout",
    "local memory error", "UDP packet error", "logic error",
}

local function text_answer(t)
    local shown = printable(t)
    if t:sub(1, 16) == "REGISTERED: MAC%" then
        local mac = answer_number(t, "MAC%")
        local version = answer_number(t, "V%")
        local id = answer_number(t, "ID%")
        if mac and version and id then
            return decoding("device-announcement", field("address", mac),
                field("version", version), field("type", id))
        end
        return decoding("text", field("text", shown))
    end
    if t:sub(1, 12) == "REGISTER MVX" then
        local ok = t:sub(1, 15) == "REGISTER MVX OK" and "yes" or "no"
        return decoding("register-mvx-answer", field("ok", ok), field("text", shown))
    end
    if t:sub(1, 16) == "CAPTURE IR ERROR" then
        return decoding("capture-ir-error", field("text", shown))
    end
    if t:find("DELETE ALL IR ", 1, true) then
        local ok = t:sub(1, 16) == "DELETE ALL IR OK" and "yes" or "no"
        return decoding("delete-all-ir-answer", field("ok", ok), field("text", shown))
    end
    return decoding("text", field("text", shown))
end

local function from_central(b)
    b = b:sub(1, RECEIVE_BUFFER)
    local n = #b
    if n == 43 then
        if byte_at(b, 1) == 0x6F and plausible(b:sub(9, 34), true, false)
            and plausible(b:sub(35, 42), false, true) then
            local mac = {}
            for i = 3, 8 do
                mac[#mac + 1] = string.format("%02X", b:byte(i))
            end
            return decoding("discovery-answer", field("mac", table.concat(mac, "-")),
                field("name", printable(trim_control(b:sub(9, 34)))),
                field("version", printable(trim_control(b:sub(35, 42)))))
        end
    elseif n >= 4 and starts(b, 0x6F, 0x00, 0xC7) then
        local marker = b:byte(4)
        local parts = { [0x80] = "first", [0x01] = "last", [0x00] = "complete" }
        if parts[marker] then
            return decoding("ir-learning-report", field("part", parts[marker]),
                field("payload_bytes", n - 4))
        end
    elseif n >= 4 and starts(b, 0x0B, 0x00, 0x85) then
        local r = b:byte(4)
        return decoding("ir-store-answer", field("result", r),
            field("meaning", IR_STORE_MEANINGS[r] or "unknown"))
    elseif n == 4 and starts(b, 0x96, 0x03) then
        local c = b:byte(3)
        return decoding("firmware-verdict", field("code", c),
            field("meaning", c == 0 and "success" or "failure"))
    elseif n == 5 and starts(b, 0x0F, 0x01, 0x02) then
        local r = b:byte(4)
        return decoding("firmware-ack", field("result", r),
            field("meaning", r == 0 and "continue" or "stop"))
    end
    if n >= 4 and b:byte(1) ~= 0x6F and b:byte(1) ~= 0x0B then
        return text_answer(b)
    end
    return unknown(b)
end

---------------------------------------------------------------------------------------
-- What the program sends to centrals on UDP.

local WEEKDAYS = { [0] = "Saturday", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday",
    "Friday" }

local function ir_words(data)
    local words = {}
    local i = 1
    while i + 1 <= #data do
        words[#words + 1] = string.format("%04X", le16(data, i))
        i = i + 2
    end
    if #data % 2 == 1 then
        words[#words + 1] = string.format("%02X", data:byte(#data))
    end
    return table.concat(words, " ")
end

local function to_central(b, broadcast)
    local n = #b
    if n == 3 and starts(b, 0x0B, 0x00, 0xFF) then
        return decoding("discovery-request")
    end
    if n == 11 and starts(b, 0x0B, 0x00, 0x03) and b:byte(11) == 0xFF then
        local day = b:byte(7)
        return decoding("clock",
            field("time", string.format("%02d:%02d:%02d", b:byte(6), b:byte(5), b:byte(4))),
            field("weekday", WEEKDAYS[day] or day), field("day", b:byte(8)),
            field("month", b:byte(9)), field("year_low", b:byte(10)))
    end
    if n == 5 and starts(b, 0x0B, 0x52) then
        return decoding("ir-store-command", field("key", b:byte(3)), field("address", le16(b, 4)))
    end
    if n >= 4 and starts(b, 0x09, 0x00, 0x08) then
        local data = b:sub(5)
        return decoding("ir-code-chunk", field("chunk", b:byte(4)), field("data_bytes", #data),
            field("words", ir_words(data)))
    end
    if n == 6 and starts(b, 0x14, 0x02) and b:byte(5) == 0x0C then
        return decoding("access-interface-config", field("address", le16(b, 3)),
            field("config", b:byte(6)))
    end
    if n == 15 and starts(b, 0x14, 0x01) and b:byte(5) == 0x0C then
        -- The user code's digits are a secret of the house: only the slot is shown.
        if b:byte(6) == 0xFF and b:sub(7) == string.rep("\0", 9) then
            return decoding("access-interface-clear", field("address", le16(b, 3)))
        end
        return decoding("access-interface-code", field("address", le16(b, 3)),
            field("slot", b:byte(6)))
    end
    if n >= 6 and starts(b, 0x0F, 0x00, 0x02) and b:byte(n) == 0xFF then
        return decoding("firmware-line", field("line", le16(b, 4)),
            field("record", printable(b:sub(6, n - 1))))
    end
    if n == 6 and starts(b, 0x0F, 0x00, 0x03) and b:byte(6) == 0xFF then
        return decoding("firmware-end", field("lines", le16(b, 4)))
    end
    if n == 0 or b:byte(1) < 0x20 or b:byte(1) > 0x7E then
        return unknown(b)
    end
    if b == "GET CONFIG DATA TCP" then
        return decoding("connection-request")
    end
    return decoding(broadcast and "trace-line" or "command", field("text", printable(b)))
end

---------------------------------------------------------------------------------------
-- The central's TCP connection: commands and the RF table from the program, lines from
-- the central. A segment may hold several messages.

local RF_TABLE = "RFRX TABLE: "
local TERMINATOR = "\0\r\n"

local function connection_messages(b, from_program)
    local messages = {}
    if from_program then
        if b:sub(1, #RF_TABLE) == RF_TABLE then
            local tableBytes = b:sub(#RF_TABLE + 1)
            messages[1] = decoding("rf-table", field("table_bytes", #tableBytes),
                field("table", hex_bytes(tableBytes)))
            return messages
        end
        local at = 1
        while at <= #b do
            local stop = b:find(TERMINATOR, at, true)
            if not stop then
                messages[#messages + 1] = unknown(b:sub(at))
                break
            end
            messages[#messages + 1] = decoding("command",
                field("text", printable(b:sub(at, stop - 1))))
            at = stop + #TERMINATOR
        end
    else
        local at = 1
        while at <= #b do
            local stop = b:find("\n", at, true) or #b
            local line = b:sub(at, stop)
            if line:sub(-1) == "\n" then
                line = line:sub(1, -2)
            end
            if line:sub(-1) == "\r" then
                line = line:sub(1, -2)
            end
            messages[#messages + 1] = decoding("central-line", field("text", printable(line)))
            at = stop + 1
        end
    end
    return messages
end

---------------------------------------------------------------------------------------
-- The cameras' UDP port, both ways.

local function json_member(text, key, pattern)
    return text:match('"' .. key .. '"%s*:%s*' .. pattern)
end

local function camera(b)
    local n = #b
    if n < 20 then
        return unknown(b)
    end
    local code = le16(b, 15)
    if n == 20 and code == 1530 then
        return decoding("camera-search")
    end
    if n > 20 and code == 1532 then
        local body = b:sub(21)
        while body:sub(-1) == "\n" or body:sub(-1) == "\r" do
            body = body:sub(1, -2)
        end
        local shown = printable(body)
        local result = decoding("camera-change")
        local mac = json_member(shown, "MAC", '"([^"]*)"')
        local host = json_member(shown, "HostIP", '"(0x%x%x%x%x%x%x%x%x)"')
        if mac and #mac > 0 then
            result.fields[#result.fields + 1] = field("mac", mac)
        end
        if host then
            result.fields[#result.fields + 1] = field("host_ip", hex_to_ip(host))
        end
        result.fields[#result.fields + 1] = field("text", shown)
        return result
    end
    if n ~= 436 then
        return unknown(b)
    end
    local json = b:sub(21, 434)
    local nul = json:find("\0", 1, true)
    if nul then
        json = json:sub(1, nul - 1)
    end
    while #json > 0 and json:byte(#json) <= 0x20 do
        json = json:sub(1, -2)
    end
    local shown = printable(json)
    local name = json_member(shown, "Name", '"([^"]*)"')
    local mac = json_member(shown, "MAC", '"([^"]*)"')
    local host = json_member(shown, "HostIP", '"(0x%x%x%x%x%x%x%x%x)"')
    local ret = json_member(shown, "Ret", '"?([+-]?%d+)')
    local result = decoding("camera-answer")
    if name and mac and host and ret then
        result.fields = { field("name", name), field("mac", mac), field("host_ip", hex_to_ip(host)),
            field("ret", tonumber(ret)) }
    else
        result.fields = { field("problem", "not a complete camera answer") }
    end
    result.fields[#result.fields + 1] = field("json", shown)
    return result
end

---------------------------------------------------------------------------------------

local function summary(d)
    if #d.fields == 0 then
        return d.kind
    end
    local parts = {}
    for _, f in ipairs(d.fields) do
        parts[#parts + 1] = f.name .. "=" .. f.value
    end
    return d.kind .. ": " .. table.concat(parts, ", ")
end

local function add_tree(tree, tvb, d, direction)
    local line = summary(d)
    local subtree = tree:add(kivo, tvb(), "Kivo " .. d.kind)
    subtree:add(fields.kind, tvb(), d.kind)
    subtree:add(fields.direction, tvb(), direction)
    for _, f in ipairs(d.fields) do
        local pf = fields[f.name]
        if numeric[f.name] then
            subtree:add(pf, tvb(), tonumber(f.value))
        else
            subtree:add(pf, tvb(), f.value)
        end
    end
    subtree:add(fields.summary, tvb(), line)
    return line
end

local json_dissector = nil

function kivo.dissector(tvb, pinfo, tree)
    if tvb:len() == 0 then
        return 0
    end
    local b = tvb:raw()
    local decodings, direction = {}, ""
    local tcp = pinfo.src_port == CONNECTION_PORT or pinfo.dst_port == CONNECTION_PORT
    if pinfo.port_type == 2 and tcp then
        local from_program = pinfo.src_port == CONNECTION_PORT
        direction = from_program and "to central" or "from central"
        decodings = connection_messages(b, from_program)
    elseif pinfo.src_port == CAMERA_PORT or pinfo.dst_port == CAMERA_PORT then
        direction = pinfo.dst_port == CAMERA_PORT and pinfo.src_port ~= CAMERA_PORT
            and "to cameras" or "from camera"
        decodings = { camera(b) }
    elseif pinfo.src_port == CENTRAL_PORT then
        direction = "from central"
        decodings = { from_central(b) }
    else
        direction = "to central"
        decodings = { to_central(b, tostring(pinfo.dst) == "255.255.255.255") }
    end

    local lines = {}
    for _, d in ipairs(decodings) do
        lines[#lines + 1] = add_tree(tree, tvb, d, direction)
    end

    if #decodings == 1 and decodings[1].kind == "camera-answer" then
        json_dissector = json_dissector or Dissector.get("json")
        if json_dissector then
            local json = tvb(20, 414):raw()
            local nul = json:find("\0", 1, true)
            local length = nul and nul - 1 or 414
            if length > 0 then
                pcall(function()
                    json_dissector:call(tvb(20, length):tvb(), pinfo, tree)
                end)
            end
        end
    end
    pinfo.cols.protocol = "KIVO"
    pinfo.cols.info = table.concat(lines, " | ")
    return tvb:len()
end

DissectorTable.get("udp.port"):add(CENTRAL_PORT, kivo)
DissectorTable.get("udp.port"):add(CAMERA_PORT, kivo)
DissectorTable.get("tcp.port"):add(CONNECTION_PORT, kivo)

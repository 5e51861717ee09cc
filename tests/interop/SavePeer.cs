// The save file's reference peer: the game's save classes as the original game declares them, read and
// written with .NET's BinaryFormatter (Mono's). The interop tests compile it with mcs into
// "Assembly-CSharp.exe", so that its classes carry the library name the game's files record.
//
// Usage: mono Assembly-CSharp.exe COMMAND ARGS...   or   mono Assembly-CSharp.exe batch FILE
//   write SCRIPT OUT        build the graph a script describes and serialize it to OUT
//   overwrite SCRIPT OUT    the same, written over OUT from its first byte without truncating it
//   describe IN OUT         deserialize IN and write its canonical description to OUT
//   rewrite IN OUT          deserialize IN and serialize it again to OUT
//   ops SCRIPT OUT          run collection operations, writing the bookkeeping after each
//   bench SCRIPT N          time N serializations and N deserializations of the script's graph
// A batch file holds one command per line (fields separated by tabs).
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Numerics;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public enum CurrencyType { Money = 0 }

namespace Gameplay.Skins {
    public class SkinsManager {
        public enum SkinType { Plane = 0, Bomb = 1 }
    }
}

namespace Core.DataStorage {
    [Serializable]
    public class DataStorage {
        public List<object> containers = new List<object>();
    }
}

namespace Core {
    [Serializable]
    public class DataSaver {
        private Dictionary<string, object> _data = new Dictionary<string, object>();
        public void PutData(string key, object value) { _data[key] = value; }
        public void RemoveData(string key) { _data.Remove(key); }
        public object Get(string key) { return _data[key]; }
        public Dictionary<string, object> Data { get { return _data; } }
    }
}

namespace Core.Wallet {
    [Serializable]
    public class Wallet<T> {
        private Dictionary<T, BigInteger> _wallet = new Dictionary<T, BigInteger>();
        [field: NonSerialized]
        public event Action<T> WalletUpdated;

        private void CheckCurrencyExistence(T type) {
            if (!_wallet.ContainsKey(type)) _wallet.Add(type, 0);
        }
        public BigInteger GetCurrency(T type) { CheckCurrencyExistence(type); return _wallet[type]; }
        public void SetCurrency(T type, BigInteger value) {
            CheckCurrencyExistence(type); _wallet[type] = value; if (WalletUpdated != null) WalletUpdated(type);
        }
        public void IncreaseCurrency(T type, BigInteger value) {
            CheckCurrencyExistence(type); _wallet[type] = _wallet[type] + value; if (WalletUpdated != null) WalletUpdated(type);
        }
        public void DecreaseCurrency(T type, BigInteger value) {
            CheckCurrencyExistence(type); _wallet[type] = _wallet[type] - value; if (WalletUpdated != null) WalletUpdated(type);
        }
        public Dictionary<T, BigInteger> Amounts { get { return _wallet; } }
    }
}

[Serializable]
public class PlayerWallet : Core.Wallet.Wallet<CurrencyType> {}

public static class SavePeer {
    static readonly BindingFlags Private = BindingFlags.NonPublic | BindingFlags.Instance;

    public static int Main(string[] args) {
        try {
            if (args.Length == 2 && args[0] == "batch") {
                foreach (var line in File.ReadAllLines(args[1], Encoding.UTF8)) {
                    if (line.Trim().Length > 0) Run(line.Split('\t'));
                }
            } else {
                Run(args);
            }
            return 0;
        } catch (Exception error) {
            Console.Error.WriteLine("peer: " + error);
            return 1;
        }
    }

    static void Run(string[] args) {
        switch (args[0]) {
        case "write": File.WriteAllBytes(args[2], Serialize(Build(args[1]))); break;
        case "overwrite":
            using (var file = new FileStream(args[2], FileMode.OpenOrCreate, FileAccess.Write)) {
                var bytes = Serialize(Build(args[1]));
                file.Write(bytes, 0, bytes.Length);
            }
            break;
        case "describe": File.WriteAllText(args[2], Describe(Deserialize(File.ReadAllBytes(args[1]))), new UTF8Encoding(false)); break;
        case "rewrite": File.WriteAllBytes(args[2], Serialize(Deserialize(File.ReadAllBytes(args[1])))); break;
        case "ops": File.WriteAllText(args[2], Ops(args[1]), new UTF8Encoding(false)); break;
        case "bench": Bench(args[1], int.Parse(args[2])); break;
        default: throw new ArgumentException("unknown command " + args[0]);
        }
    }

    static byte[] Serialize(object graph) {
        var stream = new MemoryStream();
        new BinaryFormatter().Serialize(stream, graph);
        return stream.ToArray();
    }

    static object Deserialize(byte[] bytes) {
        return new BinaryFormatter().Deserialize(new MemoryStream(bytes));
    }

    // Script fields: "{repeat:TEXT:N}" stands for TEXT N times (long strings).
    static string Text(string field) {
        var result = new StringBuilder();
        int at = 0;
        while (true) {
            int open = field.IndexOf("{repeat:", at, StringComparison.Ordinal);
            if (open < 0) { result.Append(field, at, field.Length - at); break; }
            result.Append(field, at, open - at);
            int close = field.IndexOf('}', open);
            var parts = field.Substring(open + 8, close - open - 8).Split(':');
            for (int i = 0, n = int.Parse(parts[1]); i < n; i++) result.Append(parts[0]);
            at = close + 1;
        }
        return result.ToString();
    }

    static Gameplay.Skins.SkinsManager.SkinType Skin(string name) {
        return (Gameplay.Skins.SkinsManager.SkinType)Enum.Parse(typeof(Gameplay.Skins.SkinsManager.SkinType), name);
    }

    static List<int> Ints(string text) {
        var list = new List<int>();
        if (text.Length > 0) foreach (var item in text.Split(',')) list.Add(int.Parse(item));
        return list;
    }

    // Pairs "a=b;c=d" ("" for none).
    static List<KeyValuePair<string, string>> Pairs(string text) {
        var pairs = new List<KeyValuePair<string, string>>();
        if (text.Length == 0) return pairs;
        foreach (var item in text.Split(';')) {
            int eq = item.IndexOf('=');
            pairs.Add(new KeyValuePair<string, string>(Text(item.Substring(0, eq)), item.Substring(eq + 1)));
        }
        return pairs;
    }

    static object Value(string kind, string text) {
        switch (kind) {
        case "null": return null;
        case "int": return int.Parse(text);
        case "long": return long.Parse(text);
        case "double": return double.Parse(text, CultureInfo.InvariantCulture);
        case "bool": return bool.Parse(text);
        case "string": return Text(text);
        case "intlist": return Ints(text);
        case "skinlists": {
            var map = new Dictionary<Gameplay.Skins.SkinsManager.SkinType, List<int>>();
            foreach (var pair in Pairs(text)) map[Skin(pair.Key)] = Ints(pair.Value);
            return map;
        }
        case "skinints": {
            var map = new Dictionary<Gameplay.Skins.SkinsManager.SkinType, int>();
            foreach (var pair in Pairs(text)) map[Skin(pair.Key)] = int.Parse(pair.Value);
            return map;
        }
        case "intbools": {
            var map = new Dictionary<int, bool>();
            foreach (var pair in Pairs(text)) map[int.Parse(pair.Key)] = bool.Parse(pair.Value);
            return map;
        }
        case "strints": {
            var map = new Dictionary<string, int>();
            foreach (var pair in Pairs(text)) map[pair.Key] = int.Parse(pair.Value);
            return map;
        }
        default: throw new ArgumentException("unknown value kind " + kind);
        }
    }

    // The graph of a scenario script, one operation per line, fields separated by spaces:
    //   put KEY KIND [TEXT]       store a new value (KIND: null int long double bool string intlist
    //                             skinlists skinints intbools strints)
    //   remove KEY
    //   list KEY add N | removeat I | clear          on a stored List<int>
    //   dict KEY set K V | remove K | clear          on a stored dictionary (keys and values as in put)
    //   wallet set|add|sub AMOUNT
    //   containers none           the save system's container list is emptied before the save
    static object Build(string script) {
        var saver = new Core.DataSaver();
        var wallet = new PlayerWallet();
        bool containers = true;
        foreach (var raw in File.ReadAllLines(script, Encoding.UTF8)) {
            var line = raw.Trim();
            if (line.Length == 0 || line.StartsWith("#")) continue;
            var f = line.Split(' ');
            switch (f[0]) {
            case "put": saver.PutData(Text(f[1]), Value(f[2], f.Length > 3 ? f[3] : "")); break;
            case "remove": saver.RemoveData(Text(f[1])); break;
            case "list": {
                var list = (List<int>)saver.Get(Text(f[1]));
                if (f[2] == "add") list.Add(int.Parse(f[3]));
                else if (f[2] == "removeat") list.RemoveAt(int.Parse(f[3]));
                else list.Clear();
                break;
            }
            case "dict": DictOp(saver.Get(Text(f[1])), f); break;
            case "wallet": {
                var amount = BigInteger.Parse(f[2], CultureInfo.InvariantCulture);
                if (f[1] == "set") wallet.SetCurrency(CurrencyType.Money, amount);
                else if (f[1] == "add") wallet.IncreaseCurrency(CurrencyType.Money, amount);
                else wallet.DecreaseCurrency(CurrencyType.Money, amount);
                break;
            }
            case "containers": containers = false; break;
            default: throw new ArgumentException("unknown operation " + line);
            }
        }
        var storage = new Core.DataStorage.DataStorage();
        if (containers) {
            storage.containers.Add(saver);
            storage.containers.Add(wallet);
        }
        return storage;
    }

    static void DictOp(object map, string[] f) {
        var op = f[2];
        if (map is Dictionary<string, int>) {
            var d = (Dictionary<string, int>)map;
            if (op == "set") d[Text(f[3])] = int.Parse(f[4]); else if (op == "remove") d.Remove(Text(f[3])); else d.Clear();
        } else if (map is Dictionary<int, bool>) {
            var d = (Dictionary<int, bool>)map;
            if (op == "set") d[int.Parse(f[3])] = bool.Parse(f[4]); else if (op == "remove") d.Remove(int.Parse(f[3])); else d.Clear();
        } else if (map is Dictionary<Gameplay.Skins.SkinsManager.SkinType, int>) {
            var d = (Dictionary<Gameplay.Skins.SkinsManager.SkinType, int>)map;
            if (op == "set") d[Skin(f[3])] = int.Parse(f[4]); else if (op == "remove") d.Remove(Skin(f[3])); else d.Clear();
        } else if (map is Dictionary<Gameplay.Skins.SkinsManager.SkinType, List<int>>) {
            var d = (Dictionary<Gameplay.Skins.SkinsManager.SkinType, List<int>>)map;
            if (op == "set") d[Skin(f[3])] = Ints(f[4]); else if (op == "remove") d.Remove(Skin(f[3])); else d.Clear();
        } else {
            throw new ArgumentException("not a dictionary: " + string.Join(" ", f));
        }
    }

    // The canonical description both sides print for a graph (see the interop tests).
    static string Describe(object value) {
        if (value == null) return "null";
        if (value is int) return "i:" + ((int)value).ToString(CultureInfo.InvariantCulture);
        if (value is long) return "l:" + ((long)value).ToString(CultureInfo.InvariantCulture);
        if (value is bool) return (bool)value ? "true" : "false";
        if (value is string) return "s" + ((string)value).Length + ":" + (string)value;
        if (value is BigInteger) return "n:" + ((BigInteger)value).ToString(CultureInfo.InvariantCulture);
        if (value is Enum) return value.GetType().Name + "." + Convert.ToInt32(value);
        if (value is Core.DataStorage.DataStorage) return "DataStorage(" + Describe(((Core.DataStorage.DataStorage)value).containers) + ")";
        if (value is Core.DataSaver) return "DataSaver(" + Describe(((Core.DataSaver)value).Data) + ")";
        if (value is PlayerWallet) return "PlayerWallet(" + Describe(((PlayerWallet)value).Amounts) + ")";
        var type = value.GetType();
        if (type.IsGenericType && type.GetGenericTypeDefinition() == typeof(List<>)) {
            var items = (Array)type.GetField("_items", Private).GetValue(value);
            var text = new StringBuilder("List<v=" + type.GetField("_version", Private).GetValue(value) + ",cap=" + items.Length + ">[");
            int count = (int)type.GetField("_size", Private).GetValue(value);
            for (int i = 0; i < count; i++) text.Append(i > 0 ? "," : "").Append(Describe(items.GetValue(i)));
            return text.Append("]").ToString();
        }
        if (type.IsGenericType && type.GetGenericTypeDefinition() == typeof(Dictionary<,>)) {
            var buckets = (Array)type.GetField("_buckets", Private).GetValue(value);
            var text = new StringBuilder("Dict<v=" + type.GetField("_version", Private).GetValue(value) + ",h=" + (buckets == null ? 0 : buckets.Length) + ">{");
            bool first = true;
            foreach (DictionaryEntry entry in (IDictionary)value) {
                text.Append(first ? "" : ";").Append(Describe(entry.Key)).Append("=>").Append(Describe(entry.Value));
                first = false;
            }
            return text.Append("}").ToString();
        }
        throw new ArgumentException("cannot describe " + type);
    }

    // Collection bookkeeping after each operation. Script lines: "list add N", "list insert I N",
    // "list removeat I", "list remove N", "list set I N", "list clear", "list capacity N", "list addrange a,b",
    // "dict set K V", "dict add K V", "dict remove K", "dict clear", "dict new CAPACITY".
    static string Ops(string script) {
        var list = new List<int>();
        var dict = new Dictionary<int, int>();
        var output = new StringBuilder();
        foreach (var raw in File.ReadAllLines(script)) {
            var f = raw.Trim().Split(' ');
            if (f[0].Length == 0 || f[0].StartsWith("#")) continue;
            if (f[0] == "list") {
                switch (f[1]) {
                case "add": list.Add(int.Parse(f[2])); break;
                case "insert": list.Insert(int.Parse(f[2]), int.Parse(f[3])); break;
                case "removeat": list.RemoveAt(int.Parse(f[2])); break;
                case "remove": list.Remove(int.Parse(f[2])); break;
                case "set": list[int.Parse(f[2])] = int.Parse(f[3]); break;
                case "clear": list.Clear(); break;
                case "capacity": list.Capacity = int.Parse(f[2]); break;
                case "addrange": list.AddRange(Ints(f.Length > 2 ? f[2] : "")); break;
                case "new": list = new List<int>(int.Parse(f[2])); break;
                }
                var items = (int[])typeof(List<int>).GetField("_items", Private).GetValue(list);
                output.Append("list v=" + typeof(List<int>).GetField("_version", Private).GetValue(list) + " n=" + list.Count + " items=" + string.Join(",", items) + "\n");
            } else {
                switch (f[1]) {
                case "set": dict[int.Parse(f[2])] = int.Parse(f[3]); break;
                case "add": dict.Add(int.Parse(f[2]), int.Parse(f[3])); break;
                case "remove": dict.Remove(int.Parse(f[2])); break;
                case "clear": dict.Clear(); break;
                case "new": dict = new Dictionary<int, int>(int.Parse(f[2])); break;
                }
                var buckets = (int[])typeof(Dictionary<int, int>).GetField("_buckets", Private).GetValue(dict);
                var keys = new StringBuilder();
                foreach (var pair in dict) keys.Append(keys.Length > 0 ? "," : "").Append(pair.Key + ":" + pair.Value);
                output.Append("dict v=" + typeof(Dictionary<int, int>).GetField("_version", Private).GetValue(dict) + " h=" + (buckets == null ? 0 : buckets.Length) + " n=" + dict.Count + " entries=" + keys + "\n");
            }
        }
        return output.ToString();
    }

    static void Bench(string script, int iterations) {
        var graph = Build(script);
        var bytes = Serialize(graph);
        for (int i = 0; i < Math.Min(iterations, 200); i++) { Serialize(graph); Deserialize(bytes); }
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < iterations; i++) Serialize(graph);
        double write = watch.Elapsed.TotalMilliseconds * 1000.0 / iterations;
        watch.Restart();
        for (int i = 0; i < iterations; i++) Deserialize(bytes);
        double read = watch.Elapsed.TotalMilliseconds * 1000.0 / iterations;
        Console.WriteLine(string.Format(CultureInfo.InvariantCulture, "write_us {0:F2}\nread_us {1:F2}\nbytes {2}", write, read, bytes.Length));
    }
}

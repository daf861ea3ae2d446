/*
 * Maps failures to the classic run-time error numbers and their Chinese descriptions. RtError
 * carries a number and a source, and raiseError throws it. classifyError rethrows a captured
 * exception and turns it into an ErrorInfo, catching the most specific types first.
 * errorNumberForCode folds system error codes into the numbers of err. ErrNumDes looks up a static
 * table that is built on first use.
 */
#include "base/errors.h"

#include <filesystem>
#include <ios>
#include <map>
#include <new>
#include <system_error>
#include <utility>

namespace rq810 {

// With no message, what() is the table's description, which is empty for numbers the table lacks.
RtError::RtError(int number, std::string source, const std::string& message)
    : std::runtime_error(message.empty() ? ErrNumDes(number) : message),
      number_(number),
      source_(std::move(source)) {}

void raiseError(int number, const std::string& source, const std::string& message) {
    throw RtError(number, source, message);
}

int errorNumberForCode(const std::error_code& ec) {
    // The portable condition lets each platform's codes compare against the generic errc values.
    const auto cond = ec.default_error_condition();
    if (cond == std::errc::no_such_file_or_directory) {
        return err::FileNotFound;
    }
    if (cond == std::errc::not_a_directory) {
        return err::PathNotFound;
    }
    if (cond == std::errc::permission_denied || cond == std::errc::operation_not_permitted ||
        cond == std::errc::read_only_file_system) {
        return err::PermissionDenied;
    }
    if (cond == std::errc::file_exists) {
        return err::FileExists;
    }
    // A file grown past its size limit is reported as a full disk.
    if (cond == std::errc::no_space_on_device || cond == std::errc::file_too_large) {
        return err::DiskFull;
    }
    if (cond == std::errc::io_error) {
        return err::IoError;
    }
    if (cond == std::errc::device_or_resource_busy || cond == std::errc::no_such_device) {
        return err::DeviceUnavailable;
    }
    if (cond == std::errc::filename_too_long || cond == std::errc::invalid_argument) {
        return err::BadFileName;
    }
    // Every other code lands here, a zero code included.
    return err::PathFileAccess;
}

ErrorInfo classifyError(std::exception_ptr error) {
    // Order matters: filesystem_error and ios_base::failure derive from system_error, and RtError
    // derives from runtime_error, so each must be caught before its base or it would take the
    // base's number.
    try {
        std::rethrow_exception(std::move(error));
    } catch (const RtError& e) {
        return {e.number(), e.source()};
    } catch (const std::filesystem::filesystem_error& e) {
        return {errorNumberForCode(e.code()), "filesystem"};
    } catch (const std::ios_base::failure& e) {
        return {err::IoError, "iostream"};
    } catch (const std::system_error& e) {
        return {errorNumberForCode(e.code()), "system"};
    } catch (const std::bad_alloc&) {
        return {err::OutOfMemory, "memory"};
    } catch (const std::out_of_range&) {
        // length_error is filed under the same number as out_of_range.
        return {err::IndexOutOfRange, "rq810"};
    } catch (const std::length_error&) {
        return {err::IndexOutOfRange, "rq810"};
    } catch (const std::overflow_error&) {
        return {err::Overflow, "rq810"};
    } catch (const std::underflow_error&) {
        return {err::Overflow, "rq810"};
    } catch (const std::range_error&) {
        return {err::Overflow, "rq810"};
    } catch (const std::invalid_argument&) {
        return {err::TypeMismatch, "rq810"};
    } catch (const std::domain_error&) {
        // domain_error, other standard exceptions and values that are not std::exception all end
        // at number 5.
        return {err::InvalidCall, "rq810"};
    } catch (const std::exception&) {
        return {err::InvalidCall, "rq810"};
    } catch (...) {
        return {err::InvalidCall, "rq810"};
    }
}

namespace {

const std::map<int, const char*>& descriptions() {
    // A function-local static is built once, on the first call, with thread-safe initialisation.
    static const std::map<int, const char*> table = {
        {3, "无 GoSub 返回"},
        {5, "无效的过程调用"},
        {6, "溢出"},
        {7, "内存不足"},
        {9, "数组索引超出范围"},
        {10, "该数组被固定或暂时锁定"},
        {11, "除以零"},
        {13, "类型不符合"},
        {14, "字符串空间不足"},
        {16, "表达式太复杂"},
        {17, "不能执行所需的操作"},
        {18, "出现用户中断"},
        {20, "无错误恢复"},
        {28, "堆栈空间不足"},
        {35, "子程序或函数未定义"},
        {47, "DLL 应用程序的客户端太多"},
        {48, "装入 DLL 时出错"},
        {49, "DLL 调用约定错误"},
        {51, "内部错误"},
        {52, "错误的文件名或数目"},
        {53, "文件找不到"},
        {54, "错误的文件方式"},
        {55, "文件已打开"},
        {57, "I/O设备错误"},
        {58, "文件已经存在"},
        {59, "记录的长度错误"},
        {61, "磁盘已满"},
        {62, "输入已超过文件结尾"},
        {63, "记录号错误"},
        {67, "文件太多"},
        {68, "设备不可用"},
        {70, "没有访问权限"},
        {71, "磁盘尚未就绪"},
        {74, "不能用其他磁盘机重命名"},
        {75, "路径/文件访问错误"},
        {76, "找不到路径"},
        {91, "尚未设置对象变量或With区块变量"},
        {92, "For 循环没有被初始化"},
        {93, "无效的模式字符串"},
        {94, "Null的使用无效"},
        {97, "不能在对象上调用友元过程，该对象不是定义类的实例"},
        {298, "系统 DLL 不能被加载"},
        {320, "在指定的文件中不能使用字符设备名"},
        {321, "无效的文件格式"},
        {322, "不能建立必要的临时文件"},
        {325, "源文件中有无效的格式"},
        {327, "未找到命名的数据值"},
        {328, "非法参数，不能写入数组"},
        {335, "不能访问系统注册表"},
        {336, "部件不能正确注册"},
        {337, "未找到部件"},
        {338, "部件不能正确运行"},
        {360, "对象已经加载"},
        {361, "不能加载或卸载该对象"},
        {363, "未找到指定的控件"},
        {364, "对象未卸载"},
        {365, "在该上下文中不能卸载"},
        {368, "指定文件过时。该程序要求较新版本"},
        {371, "指定的对象不能用作供显示的所有者窗体"},
        {380, "属性值无效"},
        {381, "无效的属性数组索引"},
        {382, "属性设置不能在运行时完成"},
        {383, "属性设置不能用于只读属性"},
        {385, "需要属性数组索引"},
        {387, "属性设置不允许"},
        {393, "属性的取值不能在运行时完成"},
        {394, "属性的取值不能用于只写属性"},
        {400, "窗体已经显示，不能显示模式窗体"},
        {402, "代码必须先关闭顶端的模式窗体"},
        {419, "允许使用否定的对象"},
        {422, "找不到属性"},
        {423, "找不到属性或方法"},
        {424, "需要对象"},
        {425, "无效的对象使用"},
        {429, "部件不能创建对象或返回对此对象的引用"},
        {430, "类不支持自动操作"},
        {432, "在自动操作期间找不到文件名或类名"},
        {438, "对象不支持此属性或方法"},
        {440, "自动操作错误"},
        {442, "连接到类型库或对象库的远程进程已经丢失"},
        {443, "自动操作对象没有默认值"},
        {445, "对象不支持此动作"},
        {446, "对象不支持指定参数"},
        {447, "对象不支持当前的位置设置"},
        {448, "找不到指定参数"},
        {449, "参数无选择或无效的属性设置"},
        {450, "参数的个数错误或无效的属性设置"},
        {451, "对象不是集合"},
        {452, "序数无效"},
        {453, "找不到指定的 DLL 函数"},
        {454, "找不到代码资源"},
        {455, "代码资源锁定错误"},
        {457, "此键已经与该集合中的一个元素相关联"},
        {458, "变量使用了一个不支持的自动操作类型"},
        {459, "对象或类不支持事件集"},
        {460, "剪贴板格式无效"},
        {461, "未找到方法或数据成员"},
        {462, "远程服务器机器不存在或不可用"},
        {463, "类未在本地机器上注册"},
        {480, "不能创建自动重画图像"},
        {481, "无效图片"},
        {482, "打印机错误"},
        {483, "打印驱动不支持指定的属性"},
        {484, "从系统得到打印机信息出错。确保正确设置了打印机"},
        {485, "无效的图片类型"},
        {486, "不能用这种类型的打印机打印窗体图像"},
        {520, "不能清空剪贴板"},
        {521, "不能打开剪贴板"},
        {735, "不能将文件保存至 TEMP 目录"},
        {744, "找不到要搜索的文本"},
        {746, "替换数据过长"},
        {31001, "内存溢出"},
        {31004, "无对象"},
        {31018, "未设置类"},
        {31027, "不能激活对象"},
        {31032, "不能创建内嵌对象"},
        {31036, "存储到文件时出错"},
        {31037, "从文件读出时出错"},
    };
    return table;
}

}  // namespace

// Returns a copy; an unknown code gives the empty string and never throws on lookup.
std::string ErrNumDes(int code) {
    const auto& table = descriptions();
    auto it = table.find(code);
    return it == table.end() ? std::string{} : std::string{it->second};
}

int errNumDesCount() {
    // Counts the table's entries, one for each number it describes.
    return static_cast<int>(descriptions().size());
}

}  // namespace rq810
